// The former name of clsSupport's rendering members, kept until every caller names clsSupport.
#pragma once
#include "kit/clsSupport.h"

using clsSupportRendering = clsSupport;
