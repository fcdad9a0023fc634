/*
 * Draws the props in list order, later ones over earlier.
 */
#include "tracks/SceneryCell.h"

#include "tracks/SceneryArt.h"

namespace zk {

void SceneryCell::draw() {
    for (const Prop& prop : props) SceneryArt::draw(*this, prop);
}

}  // namespace zk
