/*
 * Defines the one TableSetRecord that every window shares.
 */
#include "data/table_set.h"

TableSetRecord TableSet;
