#include "commit/CommitTexts.h"
#include "platform/Messages.h"
