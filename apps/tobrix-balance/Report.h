// The balance report: one self-contained HTML page (XHTML syntax, so any XML
// parser reads it) with inline SVG charts and the figures behind each chart
// as tables, ending with one row per game.
#pragma once

#include <string>
#include <vector>

#include "Figures.h"
#include "GameRecord.h"

std::string reportPage(const Figures& figures, const std::vector<GameRecord>& records);
// The survival chart alone, as the README shows it.
std::string survivalChart(const Figures& figures);
