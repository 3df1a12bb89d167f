// Assembly of the header facts into KTR_SITE_INFO at the end of a decode.
#pragma once

namespace zodadoz {

// Works on the library context. 0, or -1 when RANGECMP or RAWEPHEM is missing.
int AssembleSiteInfo();

// Fills file_base_name, rinex_short_name and year_2digit of the context's
// KTR_SITE_INFO.
void BuildFileNames(int week, double seconds, const char* station, const char* dat_file_name);

void GeodeticToEcef(double semi_major_axis, double inverse_flattening, double latitude,
                    double longitude, double height, double* x, double* y, double* z);

}  // namespace zodadoz
