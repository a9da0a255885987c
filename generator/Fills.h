#pragma once

// Everything the song renderer needs of the fills.
#include "generator/BuildFills.h"
#include "generator/FillDispatch.h"
#include "generator/FillFigures.h"
#include "generator/FillRequest.h"
#include "generator/FillResult.h"
