// Stand-in for the first-run tutorial story that the next build of the menus brings (the coach's
// six pages): one page with the coach's invitation, "START" for the guided practice race and
// "SKIP". It covers the whole screen and keeps the pointer from what lies beneath.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class NeonButton;

class TutorialStory : public Control {
public:
    TutorialStory();

    NeonButton& start_button() const { return *_start; }
    NeonButton& skip_button() const { return *_skip; }

    Signal<> accepted;
    Signal<> skipped;

protected:
    void ready() override;

private:
    NeonButton* _start = nullptr;
    NeonButton* _skip = nullptr;
};

}  // namespace zk
