#pragma once

class Ferrolun2;

/** Gives every preset slot that holds nothing yet the current state, named "Empty". */
void FillEmptyPresets(Ferrolun2& plugin);
