// Stacks its children in a row or a column, each at least at its minimum size and separated by
// a gap; children that expand share the spare room by their stretch ratios, else the stack
// sits at the start, centre or end. Across the stack each child fits the full height or width.
#pragma once

#include "engine/ui/Container.h"

namespace zk {

class BoxContainer : public Container {
public:
    enum class Alignment { BEGIN, CENTER, END };
    static constexpr double DEFAULT_SEPARATION = 4.0;

    BoxContainer(bool vertical, std::string name);

    bool is_vertical() const { return _vertical; }
    double separation() const { return _separation; }
    void set_separation(double px);
    Alignment alignment() const { return _alignment; }
    void set_alignment(Alignment alignment);

protected:
    Vec2 content_minimum_size() const override;
    void layout_children() override;

private:
    bool _vertical;
    double _separation = DEFAULT_SEPARATION;
    Alignment _alignment = Alignment::BEGIN;
};

}  // namespace zk
