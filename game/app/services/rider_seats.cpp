// The vehicle seats and their saved form.
#include "game/app/services/rider_seats.h"

#include "framework/core/text_helpers.h"

void RiderSeats::removeFrom(std::int16_t character, int vehicle) {
    // Other vehicle values must stop here, because firstRowOf and rowsOf treat everything except
    // the horse as the bike.
    if (vehicle != kHorse && vehicle != kBike) {
        return;
    }
    const int first = firstRowOf(vehicle);
    for (int r = 0; r < rowsOf(vehicle); ++r) {
        for (int s = 0; s < kSeatsPerRow; ++s) {
            if (m_rows[first + r][s] == character) {
                m_rows[first + r][s] = -1;
                // Ends only the search of this row; the later rows are still looked through. The
                // fourth slot is not a seat and is never compared.
                break;
            }
        }
    }
}

void RiderSeats::removeFromAll(std::int16_t character) {
    removeFrom(character, kHorse);
    removeFrom(character, kBike);
}

void RiderSeats::setRidePoint(std::int16_t character, int row, int seat, int vehicle) {
    const int rows = rowsOf(vehicle);
    const int first = firstRowOf(vehicle);
    // Removal comes before the range checks, so a call with an invalid row or seat leaves the
    // character without a place in this vehicle.
    removeFrom(character, vehicle);
    if (row < 0 || row >= rows) {
        frameworkLog(1, "invalid %s no: %d(max=%d)\n", vehicle == kHorse ? "horse" : "bike", row, rows - 1);
        return;
    }
    if (seat < 0 || seat >= kSeatsPerRow) {
        frameworkLog(1, "invalid ride point: %d(max=%d)\n", seat, kSeatsPerRow - 1);
        return;
    }
    // The bike's rows follow the horse's four: bike row 2 is m_rows[6].
    m_rows[first + row][seat] = character;
}

std::int16_t RiderSeats::getSeat(int vehicle, int row, int seat) const {
    if (row < 0 || row >= rowsOf(vehicle) || seat < 0 || seat >= kSeatsPerRow) {
        return -1;
    }
    return m_rows[firstRowOf(vehicle) + row][seat];
}

// Unlike getSeat, this also reaches the fourth slot, and an unknown vehicle has 0 rows here and so
// gives -1.
std::int16_t RiderSeats::getValue(int vehicle, int row, int slot) const {
    if (row < 0 || row >= rowCount(vehicle) || slot < 0 || slot >= 4) {
        return -1;
    }
    return m_rows[firstRowOf(vehicle) + row][slot];
}

// Places outside the range are ignored without a log line, and the value is not taken out of other
// seats as setRidePoint does.
void RiderSeats::setValue(int vehicle, int row, int slot, std::int16_t value) {
    if (row >= 0 && row < rowCount(vehicle) && slot >= 0 && slot < 4) {
        m_rows[firstRowOf(vehicle) + row][slot] = value;
    }
}

void RiderSeats::clear() {
    for (auto& row : m_rows) {
        for (auto& seat : row) {
            seat = -1;
        }
    }
}

// The low byte goes first: 3530 (0x0DCA) becomes CA 0D and an empty seat FF FF. The buffer must
// have room for kStoredSize bytes.
void RiderSeats::store(std::uint8_t* out) const {
    std::uint32_t at = 0;
    for (const auto& row : m_rows) {
        for (const std::int16_t seat : row) {
            const auto bits = static_cast<std::uint16_t>(seat);
            out[at++] = static_cast<std::uint8_t>(bits);
            out[at++] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
}

void RiderSeats::load(const std::uint8_t* in) {
    std::uint32_t at = 0;
    for (auto& row : m_rows) {
        for (auto& seat : row) {
            // The cast brings the sign back: FF FF reads as 65535 and becomes -1.
            seat = static_cast<std::int16_t>(in[at] | (in[at + 1] << 8));
            at += 2;
        }
    }
}

void RiderSeats::resetForNewGame() {
    clear();
    for (int row = 0; row < 7; ++row) {
        m_rows[row][3] = static_cast<std::int16_t>(row < 4 ? 0 : 3530 + (row - 4));
    }
}
