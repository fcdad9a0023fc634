// A body moved only by code; nothing pushes it and it stops nothing. Trigger areas detect it
// where it stands at the end of each physics step, so a teleport counts like any other move.
#pragma once

#include "engine/physics/CollisionObject2D.h"

namespace zk {

class KinematicBody2D : public CollisionObject2D {
public:
    explicit KinematicBody2D(std::string name = "KinematicBody2D") : CollisionObject2D(std::move(name)) {}

private:
    void _enter_world() override;
    void _exit_world() override;
};

}  // namespace zk
