/*
 * Checks the seating of characters on horses and bikes, in memory and in the saved bytes. Setting
 * a seat first takes the character out of its old seat on the same kind of vehicle, then checks
 * row and seat number, then stores the id. The saved form must give the same seats and bytes after
 * a load.
 */
#include "game/app/services/rider_seats.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/core/recording_sink.h"

namespace {

TEST(RiderSeats, ACharacterSitsOncePerVehicle) {
    RiderSeats seats;
    seats.setRidePoint(7, 0, 1, RiderSeats::kHorse);
    seats.setRidePoint(7, 3, 2, RiderSeats::kHorse);
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 0, 1), -1) << "moved";
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 3, 2), 7);
    seats.setRidePoint(7, 2, 0, RiderSeats::kBike);
    EXPECT_EQ(seats.getSeat(RiderSeats::kBike, 2, 0), 7);
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 3, 2), 7) << "each vehicle keeps its own seats";
}

TEST(RiderSeats, InvalidRowsAndSeatsAreLoggedAndStoreNothing) {
    const struct {
        int row, seat, vehicle;
        const char* message;
    } cases[] = {
        {3, 0, RiderSeats::kBike, "invalid bike no: 3(max=2)"},
        {4, 0, RiderSeats::kHorse, "invalid horse no: 4(max=3)"},
        {-1, 0, RiderSeats::kHorse, "invalid horse no: -1(max=3)"},
        {1, 3, RiderSeats::kHorse, "invalid ride point: 3(max=2)"},
    };
    for (const auto& c : cases) {
        RiderSeats seats;
        seats.setRidePoint(9, 0, 0, c.vehicle);
        // Created after the valid call, so it records the messages of the invalid one.
        ZizuzTest::RecordingSink sink;
        seats.setRidePoint(9, c.row, c.seat, c.vehicle);
        EXPECT_TRUE(sink.contains(1, c.message)) << c.message;
        EXPECT_EQ(seats.getSeat(c.vehicle, 0, 0), -1) << "still taken out of its old seat";
        std::uint8_t bytes[RiderSeats::kStoredSize];
        seats.store(bytes);
        // An empty seat is -1, stored as two 0xFF bytes, so an emptied table is 0xFF throughout.
        for (std::uint8_t byte : bytes) {
            ASSERT_EQ(byte, 0xFF) << c.message;
        }
    }
}

TEST(RiderSeats, TheSavedFormHoldsRowsOfFourIds) {
    RiderSeats seats;
    seats.setRidePoint(0x0102, 1, 2, RiderSeats::kHorse);
    seats.setRidePoint(5, 0, 0, RiderSeats::kBike);
    std::uint8_t bytes[RiderSeats::kStoredSize];
    seats.store(bytes);
    // A row takes four ids of two bytes. Row 1 starts at 1 * 8 and seat 2 lies 2 * 2 further, at
    // byte 12; the low byte of 0x0102 comes first.
    EXPECT_EQ(bytes[8 + 4], 0x02) << "horse row 1, seat 2";
    EXPECT_EQ(bytes[8 + 5], 0x01);
    EXPECT_EQ(bytes[32], 5) << "bike row 0 follows the horse's four rows";
    EXPECT_EQ(bytes[33], 0);

    RiderSeats loaded;
    loaded.load(bytes);
    EXPECT_EQ(loaded.getSeat(RiderSeats::kHorse, 1, 2), 0x0102);
    EXPECT_EQ(loaded.getSeat(RiderSeats::kBike, 0, 0), 5);
    std::uint8_t again[RiderSeats::kStoredSize];
    loaded.store(again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
}

}  // namespace
