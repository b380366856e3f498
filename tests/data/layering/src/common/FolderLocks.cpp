#include "common/Prompts.h"
