#include "TestTarget.h"
