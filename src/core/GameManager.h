// The process-wide game state that outlives every scene: whether this is a phone or the
// dedicated server, the physics rate, and the hand-over of race requests to the race scenes.
// A global singleton.
#pragma once

#include "core/RaceRequest.h"
#include "engine/core/Node.h"
#include "engine/os/JsonText.h"

namespace zk {

class GameManager : public Node {
public:
    static constexpr const char* OFFLINE_RACE_SCENE = "scenes/race/OfflineRace";
    static constexpr const char* ONLINE_RACE_SCENE = "scenes/race/OnlineRace";

    GameManager();
    ~GameManager() override;
    // The first GameManager made, until it is destroyed.
    static GameManager* instance();

    RaceRequest current_request;
    Json online_info = Json::object();
    bool is_mobile = false;
    bool show_touch_controls = false;
    bool is_server = false;

    Signal<const RaceRequest&> race_requested;

    // 60 physics ticks a second with the profile's "performance_mode" setting, else 120; the
    // server's own rate is left alone. Before entering the tree the choice is kept for then.
    void apply_performance_mode(bool performance_mode);
    void start_offline_race(const RaceRequest& request);
    void start_online_race(const Json& info);

protected:
    void enter_tree() override;

private:
    bool _started = false;
    bool _performance_mode = false;
};

}  // namespace zk
