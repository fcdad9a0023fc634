// A canvas item whose drawing is a function the test sets.
#pragma once

#include "engine/scene/Node2D.h"

#include <functional>

namespace zk::test {

class TestCanvas : public Node2D {
public:
    std::function<void(TestCanvas&)> paint;

protected:
    void draw() override {
        if (paint) paint(*this);
    }
};

}  // namespace zk::test
