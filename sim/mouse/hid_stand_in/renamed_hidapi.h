#pragma once

// Force-included into the simulator's sources when they are built into the stand-in library:
// their hidapi functions take these names, and the stand-in's logging ones take hidapi's.

#define hid_init simhid_init
#define hid_exit simhid_exit
#define hid_enumerate simhid_enumerate
#define hid_free_enumeration simhid_free_enumeration
#define hid_open simhid_open
#define hid_open_path simhid_open_path
#define hid_close simhid_close
#define hid_write simhid_write
#define hid_read_timeout simhid_read_timeout
#define hid_read simhid_read
#define hid_set_nonblocking simhid_set_nonblocking
#define hid_send_feature_report simhid_send_feature_report
#define hid_get_feature_report simhid_get_feature_report
#define hid_get_input_report simhid_get_input_report
#define hid_get_manufacturer_string simhid_get_manufacturer_string
#define hid_get_product_string simhid_get_product_string
#define hid_get_serial_number_string simhid_get_serial_number_string
#define hid_get_device_info simhid_get_device_info
#define hid_get_indexed_string simhid_get_indexed_string
#define hid_error simhid_error
#define hid_version simhid_version
#define hid_version_str simhid_version_str
