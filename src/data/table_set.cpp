#include "table_set.h"

TableSetRecord TableSet;
