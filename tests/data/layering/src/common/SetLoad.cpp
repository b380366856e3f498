#include "common/CommitTexts.h"
#include "platform/Messages.h"
