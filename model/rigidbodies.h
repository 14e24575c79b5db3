// The profile form of a rigid-body molecule: one section per molecule ("RBMolecule#0", ...) with
// its identifier, copies, reference atom, flags, position, atoms and bonds.
#pragma once

#include "model/base/diff42parms.h"

void WriteRigidBodySection(const char* section, const CDiff42Rigid& body);
// Resets the body and reads it back. Atom and bond values that do not parse are dropped, and so
// are bonds to atoms the body does not hold.
void ReadRigidBodySection(const char* section, CDiff42Rigid& body);
