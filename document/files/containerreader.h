// The structures of a structure container read one after another, as the list of structures of
// a file reads them: the container's head skipped, then for each structure its record head and
// its record stream. A refused record head ends the run, since the next record cannot be found.
#pragma once

#include "document/files/fileloaddlg.h"

// Reads the container at the path in sequence; the index the list passes must be the next one.
// A container that cannot be opened reads no structure. A document file is read as a container
// of one structure without the container's head.
StructureReader ReadContainerInSequence(const char* container, bool containerHead = true);
