// The vehicle seats of the party: the horse's 4 rows and the bike's 3, each
// of 3 seats holding a character id (-1 empty) in a 4-slot row, 56 bytes in
// all as the save image keeps them.
#pragma once

#include <cstdint>

class RiderSeats {
public:
    static constexpr int kHorse = 0;
    static constexpr int kBike = 1;
    static constexpr int kSeatsPerRow = 3;
    static constexpr std::uint32_t kStoredSize = 56;

    RiderSeats() { clear(); }

    // Takes the character out of the vehicle's seats, then seats it at row and
    // seat; an invalid row or seat is logged and nothing is stored.
    void setRidePoint(std::int16_t character, int row, int seat, int vehicle);
    // In each row of the vehicle (or of both) the character's first seat
    // becomes empty.
    void removeFrom(std::int16_t character, int vehicle);
    void removeFromAll(std::int16_t character);
    // -1 for empty or invalid places.
    std::int16_t getSeat(int vehicle, int row, int seat) const;
    void clear();
    // Every seat empty; the fourth slot of the horse's rows 0, of the
    // bike's rows 3,530-3,532.
    void resetForNewGame();
    // The 56 bytes as saved: rows of four little-endian i16.
    void store(std::uint8_t* out) const;
    void load(const std::uint8_t* in);

    // The ride configurations as the field mounts them: per row four ids
    // (seats 0-3, -1 empty); a bike row's fourth value is its paint item.
    static int rowCount(int vehicle) { return vehicle == kHorse ? 4 : vehicle == kBike ? 3 : 0; }
    std::int16_t getValue(int vehicle, int row, int slot) const;
    void setValue(int vehicle, int row, int slot, std::int16_t value);

private:
    static int rowsOf(int vehicle) { return vehicle == kHorse ? 4 : 3; }
    static int firstRowOf(int vehicle) { return vehicle == kHorse ? 0 : 4; }

    std::int16_t m_rows[7][4];
};
static_assert(sizeof(std::int16_t) * 7 * 4 == RiderSeats::kStoredSize);
