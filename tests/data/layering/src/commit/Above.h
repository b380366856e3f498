#pragma once
#include "common/WholeFile.h"
