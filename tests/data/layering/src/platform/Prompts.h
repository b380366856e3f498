#pragma once
#include "platform/Messages.h"
