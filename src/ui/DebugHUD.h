// A panel of live physics figures (frame rate, speed, wheel spin, angle, suspension, terrain)
// that the settings or the F3 key switch on. It changes nothing in the race.
#pragma once

#include "engine/core/Connection.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/CanvasLayer.h"

#include <string>

namespace zk {

class Label;
class Motorcycle;

class DebugHUD : public CanvasLayer {
public:
    static constexpr int LAYER = 50;
    static constexpr double LEFT = 24.0;  // px from the screen's edges to the panel
    static constexpr double TOP = 190.0;

    DebugHUD();

    // Set by the creator.
    NodeRef<Motorcycle> moto;

    // Shows or hides the panel; does nothing before the overlay is in the tree.
    void set_visible_panel(bool visible);
    bool is_panel_visible() const;
    // The panel's two lines for a bike and a frame rate.
    static std::string panel_text(const Motorcycle& moto, int fps);

    const Label* panel() const { return _panel; }

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    Label* _panel = nullptr;
    Connection _toggle;
};

}  // namespace zk
