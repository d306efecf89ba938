#pragma once
// The sushi table, keyed by kind.
#include "game/data/CSVData.h"
#include "game/data/SushiDataCell.h"
#include "game/data/SushiDataTypes.h"

class SushiData : public CSVData<SushiDataTypes::SushiType, SushiDataCell>, public SushiDataTypes {};
