#pragma once
// Old name of calcolo_fixture.h, still included by the benchmarks under bench/.
#include "calcolo_fixture.h"
