#pragma once

// The two tabs' complete types, for the files that create and delete them.
#include "ui/views/StructureTab.h"
#include "ui/views/SongTab.h"
