#pragma once
// Old name of batch_fixture.h, still included by the benchmarks under bench/.
#include "batch_fixture.h"
