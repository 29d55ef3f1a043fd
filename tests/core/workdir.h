// The working-directory fixture now lives with the other shared test
// helpers; this path stays for the tests that include it by it.
#pragma once

#include "tests/support/scratch_dir.h"
