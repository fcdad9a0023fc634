// A row of children, left to right (see BoxContainer).
#pragma once

#include "engine/ui/BoxContainer.h"

namespace zk {

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

}  // namespace zk
