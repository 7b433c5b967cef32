#pragma once

namespace parlivo {

// Registers the cell classes a personal card's rows name, with the settings cells: the portrait
// row and the coloured button row.
void registerCardCellClasses();

}  // namespace parlivo
