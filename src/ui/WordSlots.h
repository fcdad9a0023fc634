// The word panel's strip of letter slots: one per letter of the hidden word, filled from the left
// with the letters taken so far (in the order taken), the rest empty.
#pragma once

#include "engine/ui/Control.h"

#include <string>
#include <vector>

namespace zk {

class WordSlots : public Control {
public:
    static constexpr Vec2 MINIMUM{256.0, 56.0};
    static constexpr double GAP = 6.0;          // px between slots
    static constexpr double MAX_WIDTH = 46.0;   // px; longer words share the strip's width
    static constexpr double HEIGHT = 46.0;
    static constexpr double TOP = 4.0;
    static constexpr double LETTER_BASELINE = 35.0;  // px below the slot's top
    static constexpr int LETTER_SIZE = 34;

    explicit WordSlots(std::string name = "WordSlots");

    void set_word(int count, std::vector<std::string> letters);
    int count() const { return _count; }
    const std::vector<std::string>& letters() const { return _letters; }

    // Slot i in the strip's own space (a count of 0 measures as 1).
    Rect2 slot_rect(int i) const;

protected:
    void draw() override;

private:
    double _slot_width() const;

    int _count = 0;
    std::vector<std::string> _letters;
};

}  // namespace zk
