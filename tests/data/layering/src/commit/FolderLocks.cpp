#include "platform/Prompts.h"
