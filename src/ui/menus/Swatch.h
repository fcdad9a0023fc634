// One entry of the garage's paint or suit palette as a focusable disc button: a dark crossed disc
// for the entry that keeps the bike's own colour, an accent ring for the stored choice, a light
// ring while hovered or focused.
#pragma once

#include "engine/ui/Button.h"

namespace zk {

class Swatch : public Button {
public:
    static constexpr double SIZE = 52.0;  // px, the least width and height

    Swatch(const Color& p_color, std::string tooltip);

    Color color;
    bool selected = false;
    // The entry's name.
    const std::string& tooltip() const { return _tooltip; }

protected:
    void draw() override;
    Vec2 content_minimum_size() const override { return {SIZE, SIZE}; }

private:
    std::string _tooltip;
};

}  // namespace zk
