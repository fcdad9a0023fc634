// A small drawn coin beside coin counts: a gold disc with a rim and a lightning-bolt mark,
// fitted to the control's size.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class CoinIcon : public Control {
public:
    explicit CoinIcon(std::string name = "CoinIcon");

    // r = half the smaller side less one pixel.
    double radius() const;

protected:
    void draw() override;
};

}  // namespace zk
