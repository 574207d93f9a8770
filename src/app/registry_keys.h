#pragma once

// The registry names are shared with the settings store, which reads
// "SplashScreen4" too; they are defined there.
#include "store/registry_keys.h"
