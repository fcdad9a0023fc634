// A column of children, top to bottom (see BoxContainer).
#pragma once

#include "engine/ui/BoxContainer.h"

namespace zk {

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace zk
