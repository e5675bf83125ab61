#pragma once
// Localised texts: the mechanism lives in the run-time layer so that every
// area, the run-time's own dialogs included, names its user texts one way.
#include "runtime/Localization.h"
