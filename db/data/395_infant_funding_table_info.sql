-- The cell map of the infant funding form (form 102) over its three tables:
-- the SELPA's row (InfantFunding) on lines 1 to 8, column A the available or
-- allocated units, B the operated, C the severe and D the non-severe units;
-- its justification on line 31; the allocation rows (InfantFundingAllocation)
-- on lines 11 to 18, columns A and B the P-1 allocated and operated units, C
-- and D the P-2 ones; the transfer rows (InfantFundingTransfer) on lines 21
-- to 24. The edit-check engine computes the three operated totals of the
-- SELPA's row from their formulas, in LINE_ORDER, when the form is saved.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('InfantFunding', 'InAllocSDC1', 102, 1, 'A', 'A-1', 'Special Day Class (1 Aide)', NULL, 1),
    ('InfantFunding', 'InAllocSDC2', 102, 2, 'A', 'A-2', 'Special Day Class (2 Aides)', NULL, 2),
    ('InfantFunding', 'InAllocRs', 102, 3, 'A', 'A-3', 'Resource Specialist Programs (1 Aide)', NULL, 3),
    ('InfantFunding', 'InAllocDIS', 102, 4, 'A', 'A-4', 'Designated Instruction & Services', NULL, 4),
    ('InfantFunding', 'InAllocTotal', 102, 5, 'A', 'A-5', 'Total', NULL, 5),
    ('InfantFunding', 'InOpRs', 102, 3, 'B', 'A-3', 'Resource Specialist Programs (1 Aide)', NULL, 6),
    ('InfantFunding', 'InOpDIS', 102, 4, 'B', 'A-4', 'Designated Instruction & Services', NULL, 7),
    ('InfantFunding', 'InSeSDC1', 102, 1, 'C', 'A-1', 'Special Day Class (1 Aide)', NULL, 8),
    ('InfantFunding', 'InSeSDC2', 102, 2, 'C', 'A-2', 'Special Day Class (2 Aides)', NULL, 9),
    ('InfantFunding', 'InNSeSDC1', 102, 1, 'D', 'A-1', 'Special Day Class (1 Aide)', NULL, 10),
    ('InfantFunding', 'InNSeSDC2', 102, 2, 'D', 'A-2', 'Special Day Class (2 Aides)', NULL, 11),
    ('InfantFunding', 'InDTSCert', 102, 6, 'A', 'A-6', 'Certificated', NULL, 12),
    ('InfantFunding', 'InDTSClass', 102, 7, 'A', 'A-7', 'Classified', NULL, 13),
    ('InfantFunding', 'InPmtType', 102, 8, 'A', 'A-8', 'Select Payment Recipient', NULL, 14),
    ('InfantFunding', 'Justification', 102, 31, 'A', 'D-1', 'Justification for redistribution of Units', NULL, 15),
    ('InfantFunding', 'InOpSDC1', 102, 1, 'B', 'A-1', 'Special Day Class (1 Aide)', '102:1:C + 102:1:D', 16),
    ('InfantFunding', 'InOpSDC2', 102, 2, 'B', 'A-2', 'Special Day Class (2 Aides)', '102:2:C + 102:2:D', 17),
    ('InfantFunding', 'InOpTotal', 102, 5, 'B', 'A-5', 'Total', '102:3:B + 102:4:B + 102:1:C + 102:2:C + 102:1:D + 102:2:D', 18),
    ('InfantFundingAllocation', 'P1AllocSDC1Se', 102, 11, 'A', 'B-1', 'Special Day Class (1 Aide) Severe', NULL, 19),
    ('InfantFundingAllocation', 'P1AllocSDC1SeOp', 102, 11, 'B', 'B-1', 'Special Day Class (1 Aide) Severe', NULL, 20),
    ('InfantFundingAllocation', 'P2AllocSDC1Se', 102, 11, 'C', 'B-1', 'Special Day Class (1 Aide) Severe', NULL, 21),
    ('InfantFundingAllocation', 'P2AllocSDC1SeOp', 102, 11, 'D', 'B-1', 'Special Day Class (1 Aide) Severe', NULL, 22),
    ('InfantFundingAllocation', 'P1AllocSDC2Se', 102, 12, 'A', 'B-2', 'Special Day Class (2 Aides) Severe', NULL, 23),
    ('InfantFundingAllocation', 'P1AllocSDC2SeOp', 102, 12, 'B', 'B-2', 'Special Day Class (2 Aides) Severe', NULL, 24),
    ('InfantFundingAllocation', 'P2AllocSDC2Se', 102, 12, 'C', 'B-2', 'Special Day Class (2 Aides) Severe', NULL, 25),
    ('InfantFundingAllocation', 'P2AllocSDC2SeOp', 102, 12, 'D', 'B-2', 'Special Day Class (2 Aides) Severe', NULL, 26),
    ('InfantFundingAllocation', 'P1AllocSDC1NSe', 102, 13, 'A', 'B-3', 'Special Day Class (1 Aide) Non-Severe', NULL, 27),
    ('InfantFundingAllocation', 'P1AllocSDC1NSeOp', 102, 13, 'B', 'B-3', 'Special Day Class (1 Aide) Non-Severe', NULL, 28),
    ('InfantFundingAllocation', 'P2AllocSDC1NSe', 102, 13, 'C', 'B-3', 'Special Day Class (1 Aide) Non-Severe', NULL, 29),
    ('InfantFundingAllocation', 'P2AllocSDC1NSeOp', 102, 13, 'D', 'B-3', 'Special Day Class (1 Aide) Non-Severe', NULL, 30),
    ('InfantFundingAllocation', 'P1AllocSDC2Nse', 102, 14, 'A', 'B-4', 'Special Day Class (2 Aides) Non-Severe', NULL, 31),
    ('InfantFundingAllocation', 'P1AllocSDC2NseOp', 102, 14, 'B', 'B-4', 'Special Day Class (2 Aides) Non-Severe', NULL, 32),
    ('InfantFundingAllocation', 'P2AllocSDC2Nse', 102, 14, 'C', 'B-4', 'Special Day Class (2 Aides) Non-Severe', NULL, 33),
    ('InfantFundingAllocation', 'P2AllocSDC2NseOp', 102, 14, 'D', 'B-4', 'Special Day Class (2 Aides) Non-Severe', NULL, 34),
    ('InfantFundingAllocation', 'P1AllocResSplt', 102, 15, 'A', 'B-5', 'Resource Specialist Programs (1 Aide)', NULL, 35),
    ('InfantFundingAllocation', 'P1AllocResSpltOp', 102, 15, 'B', 'B-5', 'Resource Specialist Programs (1 Aide)', NULL, 36),
    ('InfantFundingAllocation', 'P2AllocResSplt', 102, 15, 'C', 'B-5', 'Resource Specialist Programs (1 Aide)', NULL, 37),
    ('InfantFundingAllocation', 'P2AllocResSpltOp', 102, 15, 'D', 'B-5', 'Resource Specialist Programs (1 Aide)', NULL, 38),
    ('InfantFundingAllocation', 'P1AllocDIS', 102, 16, 'A', 'B-6', 'Designated Instruction & Services', NULL, 39),
    ('InfantFundingAllocation', 'P1AllocDISOp', 102, 16, 'B', 'B-6', 'Designated Instruction & Services', NULL, 40),
    ('InfantFundingAllocation', 'P2AllocDIS', 102, 16, 'C', 'B-6', 'Designated Instruction & Services', NULL, 41),
    ('InfantFundingAllocation', 'P2AllocDISOp', 102, 16, 'D', 'B-6', 'Designated Instruction & Services', NULL, 42),
    ('InfantFundingAllocation', 'InDTSCert', 102, 17, 'A', 'B-7', 'DIS FTE Certificated', NULL, 43),
    ('InfantFundingAllocation', 'InDTSClass', 102, 18, 'A', 'B-8', 'DIS FTE Classified', NULL, 44),
    ('InfantFundingTransfer', 'TrSDC1', 102, 21, 'A', 'C-1', 'Special Day Class (1 Aide)', NULL, 45),
    ('InfantFundingTransfer', 'TrSDC2', 102, 22, 'A', 'C-2', 'Special Day Class (2 Aides)', NULL, 46),
    ('InfantFundingTransfer', 'TrRs', 102, 23, 'A', 'C-3', 'Resource Specialist Programs (1 Aide)', NULL, 47),
    ('InfantFundingTransfer', 'TrDIS', 102, 24, 'A', 'C-4', 'Designated Instruction & Services', NULL, 48);

-- The rules of form 102: custom rule functions over the three tables, each
-- logged on the cell of the SELPA's row it concerns.
INSERT INTO TABLE_EC (Table_Name, Field_Name, page_no, line_no, column_no, Check_Order, Error_Check,
                      Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8, Error_Msg_No)
VALUES
    ('InfantFunding', 'InSeSDC1', 102, 1, 'C', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_1_A>', NULL, NULL, 10201),
    ('InfantFunding', 'InOpTotal', 102, 5, 'B', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_2_A>', NULL, NULL, 10202),
    ('InfantFunding', 'Justification', 102, 31, 'A', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_3_A>', NULL, NULL, 10203),
    ('InfantFunding', 'InDTSCert', 102, 6, 'A', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_4_A>', NULL, NULL, 10204),
    ('InfantFunding', 'InDTSClass', 102, 7, 'A', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_5_A>', NULL, NULL, 10205),
    ('InfantFunding', 'InAllocTotal', 102, 5, 'A', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_102_6_A>', NULL, NULL, 10206);

INSERT INTO ERROR_MSGS (Error_Msg_No, ERROR_MSG, Remedy)
VALUES
    (10201, 'Allocation must have at least one record', NULL),
    (10202, 'Sum of Operated Units of all records of Allocation must be equal to Total Operated of Infant Funding', NULL),
    (10203, 'Justification must be filled', NULL),
    (10204, 'Sum of DIS FTE Certificated Of Allocation must be equal to DIS FTE Certificated of Infant Funding', NULL),
    (10205, 'Sum of DIS FTE Classified of Allocation must be equal to DIS FTE Classified of Infant Funding', NULL),
    (10206, 'Sum of Allocated Units (B-1 to B-6) of all records of allocation must be equal to Total Allocated of Infant Funding + (Sum of Transfer In - Sum of Transfer Out) of all records of Transfer', NULL);
