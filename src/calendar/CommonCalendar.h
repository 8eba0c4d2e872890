#pragma once

// The calendar operations of `common`: date texts, the relative time beside blessings,
// month arithmetic and the baby's age. Every operation is a pure function of its arguments,
// the shared clock and the device's time zone (the process's TZ).
#include "calendar/BabyAge.h"
#include "calendar/DateText.h"
#include "calendar/MonthArithmetic.h"
