#pragma once
// Reaches up: the fault the test must find.
#include "high/high.h"

int Low();
