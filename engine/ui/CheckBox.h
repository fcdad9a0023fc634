// A toggle with a caption: a square with a tick, or a sliding switch. Clicking anywhere on it,
// or the accept action while focused, flips it and emits toggled.
#pragma once

#include "engine/ui/Button.h"

namespace zk {

class CheckBox : public Button {
public:
    enum class Look { BOX, SWITCH };

    explicit CheckBox(std::string text = "", Look look = Look::BOX, std::string name = "CheckBox");

    Look look() const { return _look; }
    void set_look(Look look);

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;

private:
    Vec2 _indicator_size() const;

    Look _look;
};

}  // namespace zk
