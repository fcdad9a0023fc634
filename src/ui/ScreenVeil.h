// The dark full-screen sheet under an overlay's panel: it dims the race behind and keeps the
// pointer from reaching anything below it.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class ScreenVeil : public Control {
public:
    static constexpr Color DEFAULT_COLOR{0.01, 0.012, 0.025, 0.68};

    explicit ScreenVeil(const Color& color = DEFAULT_COLOR, std::string name = "Veil");

    Color color;

protected:
    void draw() override;
};

}  // namespace zk
