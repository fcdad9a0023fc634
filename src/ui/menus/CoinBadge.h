// The coin count of the menus: a light panel with a coin glyph and the player's coins in gold.
#pragma once

#include "ui/NeonPanel.h"

#include <cstdint>

namespace zk {

class Label;

class CoinBadge : public NeonPanel {
public:
    static constexpr double ICON_SIZE = 34.0;  // px
    static constexpr int FONT_PX = 32;

    CoinBadge();

    void set_coins(std::int64_t coins);
    const Label& count() const { return *_count; }

private:
    Label* _count = nullptr;
};

}  // namespace zk
