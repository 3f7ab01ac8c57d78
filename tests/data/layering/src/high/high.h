/*
 * Declares High and pulls in low/low.h, which includes this header back; the guard ends that
 * cycle.
 */
#pragma once
#include "high_detail.h"
#include "low/low.h"

int High();
