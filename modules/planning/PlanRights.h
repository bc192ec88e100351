// The rights the planning windows test: byte 28 holds the produce plans'
// rights (bit 0 Read, bit 1 Edit), byte 21 the purchase orders', byte 11
// the materials'.
#pragma once

constexpr int kPlanRightsByte = 28;
constexpr int kPlanEditBit = 1;
constexpr int kPurcOrderRightsByte = 21;
constexpr int kMateRightsByte = 11;
