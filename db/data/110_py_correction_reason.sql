-- Code 0: no correction recorded. Status rows carry it until a correction is saved.
INSERT INTO PY_CORRECTION_REASON (PY_REASON_CODE, PY_REASON_DESC) VALUES (0, '');
