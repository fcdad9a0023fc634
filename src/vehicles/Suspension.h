// How far one fork is pushed in, copied from the rig after every step for the parts that show it.
#pragma once

namespace zk {

struct Suspension {
    double compression = 0.0;  // 0 fully extended, 1 bottomed out
};

}  // namespace zk
