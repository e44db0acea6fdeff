// The source registry: one line per source id, in id order.
//
//   MORVA_SOURCE(id, enumerator, display name, capabilities, lever arm, device class)
//
// N: the source listens on the profile's network address and port; E: it fills the effects
// vector. Lever arms (vehicle axes, metres; x is 0): car {0.9, 0.45}, glider {0.97, 0.25},
// airliner {-0.25, 0.97}, or the source's own. The device class is relative to namespace
// Source; NotBuilt for a simulator whose source is not built in (the factory gives an empty
// pointer). A built source's library declares itself with morva_add_source, which hands
// its device headers to the factory. A file that includes this one defines MORVA_SOURCE
// first; the table has no include guard on purpose.
MORVA_SOURCE(0, LFS, L"Live For Speed", N, car, LFS::LFSSourceDevice)
MORVA_SOURCE(1, Condor, L"Condor, The Soaring Simulator", N | E, glider, Condor::CondorSourceDevice)
MORVA_SOURCE(2, Race07, L"Race07 GTREvo STCC", 0, car, Simbin::RACE07_GTREVO_RR_STCC_SourceDevice)
MORVA_SOURCE(3, GTR2, L"GTR2 GTL BMWM3", 0, car, Simbin::GTR2_GTL_BMW_SourceDevice)
MORVA_SOURCE(4, RBR, L"Richard Burns Rally", 0, car, RBR::RBRSourceDevice)
MORVA_SOURCE(5, RFactor, L"rFactor 1-2 GSC LMU", 0, car, RFactor::rFactorSourceDevice)
MORVA_SOURCE(6, FSX, L"Flight Simulator X Prepar3D", E, airliner, FSX::FSXSourceDevice)
MORVA_SOURCE(7, IRacing, L"IRacing", 0, car, IRacing::IRacingSourceDevice2)
MORVA_SOURCE(8, Dirt, L"Dirt 2-4 Grid 2-AS-2019", N | E, car, CodeMasters::DirtSourceDevice)
MORVA_SOURCE(9, F1, L"F1 2010-19", N, car, CodeMasters::F1SourceDevice)
MORVA_SOURCE(10, AssettoCorsa, L"Assetto Corsa", 0, car, AssettoCorsa::AssettoCorsaSourceDevice2)
MORVA_SOURCE(11, NoLimits, L"NoLimits Rollercoaster", N | E, car, NoLimits::NoLimitsSourceDevice)
MORVA_SOURCE(12, NitroStuntRacing, L"Nitro Stunt Racing", N, car, NitroStuntRacing::NSRSourceDevice)
MORVA_SOURCE(13, NFSS, L"NFS Shift 1-2", 0, car, NFSS::NFSSSourceDevice)
MORVA_SOURCE(14, PCars, L"Project Cars 1-3", 0, car, PCars::PCarsSourceDevice)
MORVA_SOURCE(15, DCS, L"DCS World", N | E, glider, DCS::DCSSourceDevice)
MORVA_SOURCE(16, KartRacingPro, L"Kart Racing Pro", 0, (Lever{0.1f, 0.25f}), KartRacingPro::KRPSourceDevice)
MORVA_SOURCE(17, WRC4, L"WRC 4", 0, car, WRC4::WRC4SourceDevice)
MORVA_SOURCE(18, EuroTruck, L"Euro Truck Simulator", E, (Lever{0.34f, 0.94f}), EuroTruck::EuroTruckSourceDevice)
MORVA_SOURCE(19, ScaniaTruck, L"Scania Truck Simulator", E, car, ScaniaTruck::ScaniaTruckSourceDevice)
MORVA_SOURCE(20, XPlane, L"X-Plane", N | E, glider, XPlane::XPlaneSourceDevice2)
MORVA_SOURCE(21, Falcon, L"Falcon BMS", E, glider, Falcon::FalconSourceDevice)
MORVA_SOURCE(22, TheCrew, L"The Crew", N, car, TheCrew::TCSourceDevice)
MORVA_SOURCE(23, RRRE, L"RaceRoom Racing Experience", 0, car, RRRE::RRRE_SourceDevice)
MORVA_SOURCE(24, Aerofly, L"Aerofly FS2", E, glider, Aerofly::AeroflySourceDevice)
MORVA_SOURCE(25, F12020, L"F1 2020-22", N, car, CodeMasters::F12020SourceDevice)
MORVA_SOURCE(26, Guzzlers, L"Gas Guzzlers", 0, car, Guzzlers::GuzzlersSourceDevice)
MORVA_SOURCE(27, IL2, L"IL-2 Great Battles ", N | E, glider, IL2::IL2SourceDevice)
MORVA_SOURCE(28, KK, L"KartKraft", N, (Lever{0.8f, 0.6f}), KK::KKSourceDevice)
MORVA_SOURCE(29, FS2020, L"Flight Simulator 2020", E, airliner, FS2020::FS2020SourceDevice)
MORVA_SOURCE(30, Forza, L"Forza M7 H4-5", N | E, car, Forza::ForzaSourceDevice)
MORVA_SOURCE(31, BeamNG, L"BeamNG Drive", N | E, car, BeamNG::BeamNGSourceDevice)
MORVA_SOURCE(32, DirtRally, L"Dirt Rally 1-2", N | E, car, CodeMasters::DirtRallySourceDevice)
MORVA_SOURCE(33, F12023, L"F1 2023", N, car, CodeMasters::F12023SourceDevice)
MORVA_SOURCE(34, AssettoCorsaEvo, L"Assetto Corsa EVO", 0, car, AssettoCorsaEvo::AssettoCorsaEvoSourceDevice)
