// The English word laid over every offline race: at each start it picks a word and places its
// letters on the track in a scrambled order, flies each taken letter into the word panel, pays
// flips in coins, nitro and a praise banner, runs the nitro boost, and after the finish asks the
// player to order the word. The race scene that creates it hands in its world.
#pragma once

#include "data/TrackData.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Node.h"
#include "engine/math/Vec2.h"
#include "ingles/TrickDetector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class LetterPickup;
class Motorcycle;
class OrderScreen;
class RaceManager;
class TrackManager;
class WordHUD;

class EnglishRace : public Node {
public:
    static constexpr double NITRO_SECONDS = 3.0;         // s per trick, whatever its flips
    static constexpr double NITRO_PICKUP_SECONDS = 2.5;  // s per nitro pickup of the track
    static constexpr double NITRO_MAX = 6.0;             // s stored at most
    static constexpr double NITRO_ACCEL = 700.0;         // push per unit of chassis mass
    static constexpr double NITRO_SPEED_CAP = 1.25;      // pushes only below this share of the top speed
    static constexpr double NITRO_MAX_ANGLE = 0.5;       // rad above or below the horizontal
    static constexpr double LETTER_VOLUME_DB = -2.0;
    static constexpr double LETTER_PITCH = 1.25;

    // What the layer uses of the race it serves; every pointer outlives the layer's use of it.
    struct World {
        TrackManager* track = nullptr;
        std::shared_ptr<const TrackData> track_data;  // for a multi-lap race, the unrolled copy
        Motorcycle* moto = nullptr;
        RaceManager* race = nullptr;
    };
    // The coins of the ordering step.
    struct OrderAnswer {
        int word = 0;
        int tricks = 0;
    };

    explicit EnglishRace(std::string name = "English");

    // Once, after the layer is in the scene (after the bike, so that it steps after it).
    void setup(const World& world);
    // At every start and restart, before the race manager is reset and the bike placed.
    void begin();
    void add_nitro(double seconds);
    bool order_open() const;
    // Opens the ordering screen; `answer` runs once the player leaves it (or begin cancels it).
    // Without rewards it answers zeros.
    void ask_order(bool rewards, std::function<void(OrderAnswer)> answer);
    // The nitro push for the bike as it is now: along the ground, none in the air.
    static Vec2 nitro_force(const Motorcycle& moto);

    bool all_collected() const;
    double nitro() const { return _nitro; }
    // The current run's pickups (null for any already freed).
    std::vector<LetterPickup*> letters() const;
    OrderScreen* order_screen() const { return _order.get(); }
    // Fed by the layer every racing tick; its reports are paid as tricks.
    TrickDetector& trick_detector() { return _detector; }

    // The current run; read by the offline race and the tutorial guide.
    std::string level = "A1";
    std::string word;  // lower case
    std::string meaning;
    std::vector<bool> collected;      // per letter position of the word
    std::vector<std::string> picked;  // upper case, in the order taken
    int trick_coins = 0;
    int tricks = 0;  // flips; a double flip counts 2
    WordHUD* hud = nullptr;

protected:
    void exit_tree() override;
    void physics_process(double delta) override;

private:
    void _free_letters();
    void _place_letters();
    void _on_letter(int run, int index);
    void _on_trick(int flips, bool backward);
    void _show_word();
    void _burn_nitro(double delta);
    OrderAnswer _priced(bool rewards, bool correct) const;
    std::string _style() const;

    World _world;
    TrickDetector _detector;
    std::vector<NodeRef<LetterPickup>> _letters;
    NodeRef<OrderScreen> _order;
    double _nitro = 0.0;  // s; may dip slightly below 0
    int _run = 0;         // each begin starts a new run; late reports of an old one are dropped
};

}  // namespace zk
