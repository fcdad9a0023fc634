// Lays its children out in rows of a fixed number of columns, filled left to right. A column
// is as wide as its widest child and a row as tall as its tallest; columns (rows) holding a
// child that expands across (down) share the spare room equally.
#pragma once

#include "engine/ui/Container.h"

namespace zk {

class GridContainer : public Container {
public:
    static constexpr double DEFAULT_SEPARATION = 4.0;

    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}

    int columns() const { return _columns; }
    // At least one.
    void set_columns(int columns);
    double h_separation() const { return _h_separation; }
    double v_separation() const { return _v_separation; }
    void set_separation(double horizontal, double vertical);

protected:
    Vec2 content_minimum_size() const override;
    void layout_children() override;

private:
    struct Tracks;
    Tracks _tracks() const;

    int _columns = 1;
    double _h_separation = DEFAULT_SEPARATION;
    double _v_separation = DEFAULT_SEPARATION;
};

}  // namespace zk
