#include "model/RecordsFromReplies.h"
